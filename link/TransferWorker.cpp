#include "link/TransferWorker.h"
