// Carrying a player's route to another frame rate. The physics depends on the
// rate (a jump is lower at 40 fps than at 50), so a route's frame counts do not
// simply scale; but a player at another rate presses the same keys in the same
// order, each for about as long. The porter keeps the route's runs of keys and
// chooses each run's length so that the punk ends it as near as it can to where
// the route's punk was at that moment.
#pragma once
#include "proof/inputs.h"
#include "proof/pacing.h"
#include "world/level.h"

// From a route that wins at `from`, a route with the same runs of keys that
// wins at `to`, in inputs. False when no choice of lengths the search tries
// wins (the level may ask something else at that rate).
bool PortRoute(const Level& level, const FramePacing& from, const InputSequence& route, const FramePacing& to,
               InputSequence& inputs);
