#include "game/objectives/edge_climb_trigger_activate.h"
