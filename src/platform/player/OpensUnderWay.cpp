// The count of media opens under way.
#include "platform/player/OpensUnderWay.h"

#include <atomic>

namespace vek::player {

namespace {
std::atomic<int> g_under_way{0};
}  // namespace

int OpensUnderWay() { return g_under_way.load(); }

OpenUnderWay::OpenUnderWay() { ++g_under_way; }

OpenUnderWay::~OpenUnderWay() { --g_under_way; }

}  // namespace vek::player
