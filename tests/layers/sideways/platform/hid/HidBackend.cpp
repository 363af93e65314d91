#include "platform/sim/SimBus.h"
