// Receives the Changed signals of one remote topic for one hot link (D-Bus transport).
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

// Filters by item name (the match rule names only the sender, path and member, so no item
// name is ever spliced into a rule) and drops texts over the size limit. Once cancel() has
// run nothing more is delivered, also from deliveries already queued. A text that arrives
// while another incoming change is being handled (its handler may show a dialog and spin
// the event loop) is kept and delivered after it; only the newest such text is kept, since
// a hot link carries a state, not a series of events.
class DdeDBusReceiver : public QObject {
    Q_OBJECT
public:
    DdeDBusReceiver(std::string item, std::function<void(const std::string&)> onChange)
        : m_item(std::move(item)), m_onChange(std::move(onChange)) {}

    // The answer to the request for the current text. The server answered it after sending
    // every change received so far, so when a change has already been delivered the answer
    // repeats the last one and is dropped.
    void deliverCurrent(const std::string& text);
    void cancel() { m_onChange = {}; }

public slots:
    void changed(const QString& item, const QString& text);

private:
    void deliver(const std::string& text);
    void deliverPending();

    std::string m_item;
    bool m_changeSeen = false;
    bool m_hasPending = false;
    std::string m_pending;
    std::function<void(const std::string&)> m_onChange;
};
