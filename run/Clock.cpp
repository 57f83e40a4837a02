#include "Clock.h"

#include <ctime>

namespace {

// glibc's localtime_r reads the zone only on first use, unlike localtime(), which checks the
// zone file on every call; tzset() once makes that first use happen here.
struct ZoneReadOnce {
    ZoneReadOnce() { tzset(); }
};

}

TimeText TimeOfDayText()
{
    static const ZoneReadOnce zone;
    std::timespec now {};
    std::timespec_get(&now, TIME_UTC);
    std::tm local {};
#ifdef _WIN32
    localtime_s(&local, &now.tv_sec);
#else
    localtime_r(&now.tv_sec, &local);
#endif
    return FormatTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec);
}
