#include "platform/forms/DefaultInstance.h"

#include <utility>
#include <vector>

namespace vek::forms {

namespace {

std::vector<void (*)()>& Renewals() {
    static auto* renewals = new std::vector<void (*)()>();
    return *renewals;
}

}  // namespace

namespace detail {

void RegisterRenewal(void (*renew)()) { Renewals().push_back(renew); }

void KeepReplaced(std::shared_ptr<void> instance) {
    static auto* kept = new std::vector<std::shared_ptr<void>>();
    kept->push_back(std::move(instance));
}

}  // namespace detail

void RenewDefaultInstances() {
    for (void (*renew)() : Renewals()) renew();
}

}  // namespace vek::forms
