#include "platform/kit/kit.h"

namespace gs {
void registerKitClasses() {}
}  // namespace gs
