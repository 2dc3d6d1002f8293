#include "link/PortSettings.h"
