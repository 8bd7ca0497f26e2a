#include "takeaway/TakeawayService.h"

// Each group of calls lives in a file of its own (TakeawayService<Group>.cpp).
