#pragma once
// Seeing messages in tests: `SendRecorder` lists every send and broadcast
// while it lives; `MessageSink` is a component that receives any message and
// keeps what it got.
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace kvtest {

struct SentMessage {
    bool broadcast = false;
    std::string name;
    std::string target;     // the object's name
    std::string valueType;  // "" without a value
    std::string value;      // plain for numbers, text, names and objects; else the type

    bool operator==(const SentMessage&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SentMessage& m);

class SendRecorder {
public:
    SendRecorder();
    ~SendRecorder();
    SendRecorder(const SendRecorder&) = delete;
    SendRecorder& operator=(const SendRecorder&) = delete;

    const std::vector<SentMessage>& sent() const { return sent_; }
    // Names in the order sent: {"GetDamage", "KillMain"}.
    std::vector<std::string> names() const;
    void Clear() { sent_.clear(); }

private:
    std::vector<SentMessage> sent_;
};

class MessageSink : public engine::Component {
    KV_COMPONENT(MessageSink, engine::Component)

public:
    struct Received {
        std::string name;
        std::string value;  // as SentMessage::value
        bool operator==(const Received&) const = default;
    };
    std::vector<Received> received;

private:
    void Receive(engine::Name name, const engine::MessageArg& arg);
};

}  // namespace kvtest
