/*
 * Keeps the one record in a static local, made on first use.
 */
#include "game/PlayStats.h"

PlayStats& PlayStats::Get() {
    static PlayStats stats;
    return stats;
}
