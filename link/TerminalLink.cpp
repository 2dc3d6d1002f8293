#include "link/TerminalLink.h"
