#include "link/PosixSerialLine.h"
