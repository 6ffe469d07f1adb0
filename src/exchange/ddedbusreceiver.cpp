/*
 * Hands an accepted text to the handler at once, or parks it while another incoming change is
 * being handled. Both entry points end in deliver(), whose idle callback leads back into it
 * through deliverPending().
 */
#include "exchange/ddedbusreceiver.h"

#include "exchange/ddebus.h"
#include "exchange/ddelimits.h"

#include <QPointer>

void DdeDBusReceiver::deliver(const std::string& text) {
    if (!DdeLimits::IsValidText(text))
        return;
    if (DdeBus::incomingDepth() > 0) {
        // One booked callback is enough: "A" then "B" arriving meanwhile gives one delivery, of
        // "B".
        const bool scheduled = m_hasPending;
        m_pending = text;
        m_hasPending = true;
        if (!scheduled)
            DdeBus::runWhenIdle([self = QPointer<DdeDBusReceiver>(this)] {
                if (self)
                    self->deliverPending();
            });
        return;
    }
    auto onChange = m_onChange; // the handler may end the link (and cancel this receiver)
    if (onChange) {
        DdeBus::IncomingScope scope;
        onChange(text);
    }
}

void DdeDBusReceiver::deliverPending() {
    if (!m_hasPending)
        return;
    // Cleared before deliver(), which may park the text again and must then book a new callback.
    m_hasPending = false;
    const std::string text = std::move(m_pending);
    deliver(text);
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
