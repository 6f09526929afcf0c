// <Panel>: a nested container whose children anchor to its edges.
#pragma once

#include "skin/Container.h"

namespace VELL {

class PanelElement : public Container {};

}  // namespace VELL
