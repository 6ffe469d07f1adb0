#!/bin/sh
# Reads, pokes and lists a served topic with the ordinary D-Bus tools, as README shows.
# Usage: shell_tools_test.sh PATH/TO/exchange_peer   (on a session bus: dbus-run-session)
set -eu
peer=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/out"
"$peer" serve kelvra "NEW 1" > "$work/out" &
exec 3< "$work/out"
read -r ready <&3
case $ready in ready\ kelvra.i*) ;; *) echo "peer did not start: $ready"; exit 1 ;; esac
instance=${ready#ready }

dest=org.kelvra.Exchange.kelvra
topic=/org/kelvra/Exchange/NEW_201
fail=0
expect() { # expect WHAT GOT WANTED
    if [ "$2" != "$3" ]; then
        echo "FAIL $1: got [$2], wanted [$3]"
        fail=1
    else
        echo "ok   $1"
    fi
}

expect "topics" "$(gdbus call --session --dest $dest --object-path /org/kelvra/Exchange \
    --method org.kelvra.Exchange.Server.Topics)" "('NEW 1',)"
expect "instance" "$(gdbus call --session --dest org.kelvra.Exchange.$instance \
    --object-path /org/kelvra/Exchange --method org.kelvra.Exchange.Server.Instance)" "('$instance',)"
expect "items" "$(gdbus call --session --dest $dest --object-path $topic \
    --method org.kelvra.Exchange.Topic.Items)" "('NameG1 LowerG1',)"
expect "gdbus request" "$(gdbus call --session --dest $dest --object-path $topic \
    --method org.kelvra.Exchange.Topic.Request LowerG1)" "('0.25',)"
expect "gdbus poke" "$(gdbus call --session --dest $dest --object-path $topic \
    --method org.kelvra.Exchange.Topic.Poke LowerG1 0.5)" "()"
read -r poked <&3
expect "poke arrived" "$poked" "poked LowerG1 0.5"
expect "busctl request" "$(busctl --user call $dest $topic org.kelvra.Exchange.Topic \
    Request s LowerG1)" 's "0.5"'
busctl --user call $dest $topic org.kelvra.Exchange.Topic Poke ss NameG1 "Running cost"
read -r poked <&3
expect "busctl poke" "$poked" "poked NameG1 Running cost"
expect "unknown item" "$(gdbus call --session --dest $dest --object-path $topic \
    --method org.kelvra.Exchange.Topic.Request NoSuchItem 2>&1 || true)" \
    "Error: GDBus.Error:org.kelvra.Exchange.Error.NoSuchItem: no such item"
gdbus call --session --dest $dest --object-path $topic \
    --method org.kelvra.Exchange.Topic.Execute quit > /dev/null
wait
exit $fail
