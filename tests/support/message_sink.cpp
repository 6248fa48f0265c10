/*
 * Turns engine sends into plain text that tests can compare and print. SendRecorder hooks the
 * sending side for as long as it lives, passing records through Describe into its list, while
 * MessageSink keeps what arrives at its own object.
 */
#include "support/message_sink.h"

#include <ostream>

#include "engine/scene/game_object.h"

namespace kvtest {
namespace {

SentMessage Describe(const engine::SendRecord& r) {
    SentMessage m;
    m.broadcast = r.kind == engine::SendRecord::Kind::Broadcast;
    m.name = r.name.str();
    m.target = r.target ? r.target->name() : "";
    // Without an argument both value fields stay empty, and printing then drops the bracketed
    // part.
    if (!r.arg->empty()) {
        m.valueType = engine::MessageArg::TypeName(r.arg->type());
        m.value = r.arg->ToString();
    }
    return m;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const SentMessage& m) {
    return out << (m.broadcast ? "broadcast " : "send ") << m.name << " to " << m.target
               << (m.valueType.empty() ? "" : " (" + m.valueType + " " + m.value + ")");
}

SendRecorder::SendRecorder() {
    // The hook keeps a bare pointer to this recorder, so the destructor has to clear it.
    engine::SetSendHook(
        [](const engine::SendRecord& r, void* self) { static_cast<SendRecorder*>(self)->sent_.push_back(Describe(r)); },
        this);
}

SendRecorder::~SendRecorder() { engine::SetSendHook(nullptr, nullptr); }

std::vector<std::string> SendRecorder::names() const {
    std::vector<std::string> out;
    for (const auto& m : sent_) out.push_back(m.name);
    return out;
}

KV_REGISTER(MessageSink) { t.AnyMethod(&MessageSink::Receive); }

void MessageSink::Receive(engine::Name name, const engine::MessageArg& arg) {
    received.push_back({name.str(), arg.ToString()});
}

}  // namespace kvtest
