#pragma once
// The document store's state as `store list` prints it, one line each: every
// datasource with its folders and documents (their holder and copies), then
// the users.
#include <string>
#include <vector>

namespace gridora::host {

std::vector<std::string> StoreListingLines();

}  // namespace gridora::host
