/*
 * Carries answers and events from the native side's threads to the main thread. Reply and Emit put
 * messages into a locked inbox, and Drain takes the whole batch on the thread that built the
 * bridge and hands it to the listener. The lock is not held while the listener runs, so a handler
 * may call native functions that post again.
 */
#include "engine/platform/native_side.hpp"

#include <utility>

#include "engine/core/log.hpp"

namespace engine {

void NativeInbox::PostCallback(int callbackId, std::string content) {
  NativeMessage message;
  message.kind = NativeMessage::Kind::Callback;
  message.callbackId = callbackId;
  message.content = std::move(content);
  // Taken only once the message is complete, which keeps the locked part down to the append.
  std::lock_guard lock(mutex_);
  messages_.push_back(std::move(message));
}

void NativeInbox::PostEvent(std::string event, std::string content) {
  NativeMessage message;
  message.kind = NativeMessage::Kind::Event;
  message.event = std::move(event);
  message.content = std::move(content);
  std::lock_guard lock(mutex_);
  messages_.push_back(std::move(message));
}

std::vector<NativeMessage> NativeInbox::TakeAll() {
  std::vector<NativeMessage> taken;
  std::lock_guard lock(mutex_);
  // Swapping hands over the whole batch without copying messages, so posting threads are held up
  // only briefly.
  taken.swap(messages_);
  return taken;
}

std::size_t NativeInbox::Size() const {
  std::lock_guard lock(mutex_);
  return messages_.size();
}

void NativeSide::Reply(int callbackId, std::string content) {
  // The pointer is loaded once, so the one tested is the one used.
  if (NativeInbox* inbox = inbox_.load()) inbox->PostCallback(callbackId, std::move(content));
}

void NativeSide::Emit(std::string event, std::string content) {
  if (NativeInbox* inbox = inbox_.load()) inbox->PostEvent(std::move(event), std::move(content));
}

NativeBridge::NativeBridge(std::unique_ptr<NativeSide> side)
    : side_(std::move(side)), mainThread_(std::this_thread::get_id()) {
  // Checked before the side is first used; a null side ends construction with an exception.
  if (!side_) throw std::invalid_argument("NativeBridge needs a native side");
  side_->AttachInbox(&inbox_);
}

NativeBridge::~NativeBridge() {
  // The side goes first, while the inbox it posts into still lives.
  side_.reset();
}

std::size_t NativeBridge::Drain() {
  // Tested before TakeAll, so a call from the wrong thread leaves the messages in the inbox for
  // the next proper drain.
  if (std::this_thread::get_id() != mainThread_) {
    Log::Error("NativeBridge: Drain was called off the main thread; nothing was delivered");
    return 0;
  }
  std::vector<NativeMessage> messages = inbox_.TakeAll();
  if (messages.empty()) return 0;
  // The batch has already left the inbox here, so messages that arrive before a listener is set
  // are lost at the first drain.
  if (listener_ == nullptr) {
    Log::Warning("NativeBridge: no listener; dropped " + std::to_string(messages.size()) + " native message(s)");
    return 0;
  }
  for (const NativeMessage& message : messages) {
    // One failing handler must not cost the messages behind it.
    try {
      if (message.kind == NativeMessage::Kind::Callback) listener_->OnNativeCallback(message.callbackId, message.content);
      else listener_->OnNativeEvent(message.event, message.content);
    } catch (const std::exception& error) {
      Log::Exception(error);
    }
  }
  // Counts messages whose handler threw as well.
  return messages.size();
}

}  // namespace engine
