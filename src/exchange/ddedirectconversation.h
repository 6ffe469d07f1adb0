// A conversation with a bus of this same process, served by direct calls.
#pragma once

#include "exchange/ddeconversation.h"

#include <memory>

class DdeBus;

// Goes through the target bus's validated dispatch exactly as a remote call would, so the
// in-process transport checks what the D-Bus one checks. Fails with NoAnswer once the
// target bus is gone.
class DdeDirectConversation : public DdeConversation {
public:
    DdeDirectConversation(DdeBus& target, std::string service, std::string topic);

    bool isOpen() const override;
    std::optional<std::string> request(const std::string& item,
                                       DdeStatus* status = nullptr) override;
    void poke(const std::string& item, const std::string& text,
              std::function<void(DdeStatus)> done = {}) override;
    DdeStatus execute(const std::string& command) override;
    std::unique_ptr<DdeAdviseLink>
    advise(const std::string& item, std::function<void(const std::string&)> onChange) override;

private:
    DdeBus* m_target;
    std::shared_ptr<const bool> m_targetAlive;
};
