#include "exchange/ddedbusreceiver.h"

#include "exchange/ddelimits.h"

void DdeDBusReceiver::deliver(const std::string& text) {
    if (!DdeLimits::IsValidText(text))
        return;
    auto onChange = m_onChange; // the handler may end the link (and cancel this receiver)
    if (onChange)
        onChange(text);
}

void DdeDBusReceiver::deliverCurrent(const std::string& text) {
    if (!m_changeSeen)
        deliver(text);
}

void DdeDBusReceiver::changed(const QString& item, const QString& text) {
    if (!m_onChange || text.size() > static_cast<qsizetype>(DdeLimits::MaxTextLength))
        return;
    if (item.toStdString() != m_item)
        return;
    m_changeSeen = true;
    deliver(text.toStdString());
}
