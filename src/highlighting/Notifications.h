// What a control tells its listeners: the events and the listener interface.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Set.h"

namespace zorva {

enum TzmEvent : uint8_t {
  zmeChange, zmeSelMove, zmeStyleChange, zmeContext, zmeRightContext, zmeMessage, zmeAfterMessage,
  zmeVScroll, zmeHScroll, zmeFontChanged, zmeBeforeChange, zmeNewContent,
};
using TzmEvents = TSet<TzmEvent, uint16_t>;

// A listener in a control's NotifyList or MsgList.
class IzmsNotify {
 public:
  virtual ~IzmsNotify() = default;
  virtual void Notify(TComponent* sender, TzmEvents events) = 0;
};

}  // namespace zorva
