// Installing a thread's message wait.
#include "platform/window/MessageWait.h"

#include "platform/window/detail/ThreadQueue.h"

namespace platform {

void SetMessageWait(IMessageWait* wait) { detail::CurrentQueue()->SetWait(wait); }

QueueState GetQueueState() { return detail::CurrentQueue()->State(); }

}  // namespace platform
