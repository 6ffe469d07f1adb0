// Outcome of an exchange operation, shared by the server dispatch and the conversations.
#pragma once

#include <string>

enum class DdeStatus {
    Ok,
    NoSuchService, // nothing answers under the service name
    NoSuchTopic,
    NoSuchItem,
    InvalidName, // a service, topic or item name that breaks the naming rules
    InvalidText, // a text over the size limit or not UTF-8
    Refused,     // the item or topic does not accept the operation
    Busy,        // the server is already handling a request (no reentrant dispatch)
    NoAnswer,    // the other side did not answer in time or the link broke
};

// Short English description, e.g. "no such service".
std::string DdeStatusText(DdeStatus status);
// The D-Bus error name that carries the status ("org.kelvra.Exchange.Error.NoSuchItem").
std::string DdeStatusErrorName(DdeStatus status);
// The status an error name stands for; unknown names count as Refused.
DdeStatus DdeStatusOfErrorName(const std::string& errorName);
