#include "runtime/mouse_queue.h"

namespace vx::rt {

void MouseQueue::push(const MouseEvent& ev) {
  const bool motion = ev.buttons == lastButtons_;
  lastButtons_ = ev.buttons;
  // Motion after motion only moves the pointer on: the newer place is kept.
  if (motion && !entries_.empty() && entries_.back().motion) {
    entries_.back().ev.col = ev.col;
    entries_.back().ev.row = ev.row;
    return;
  }
  entries_.push_back({ev, motion});
  if (entries_.size() > kCapacity) {
    Entry& second = entries_[1];
    second.ev.buttons |= entries_.front().ev.buttons;
    second.motion = false;
    entries_.pop_front();
  }
}

bool MouseQueue::take(MouseEvent& ev) {
  if (entries_.empty()) return false;
  ev = entries_.front().ev;
  entries_.pop_front();
  return true;
}

}  // namespace vx::rt
