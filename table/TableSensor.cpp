#include "table/TableSensor.h"
