#pragma once
// The add-in's registration as the host finds it on the machine. The CAD
// library counts the add-in registered once its class key exists, while the
// registration writes some twenty keys and values; a machine left with the
// class key and not the rest (an earlier run killed while registering) would
// never register it again, and Excel would not find it.
namespace gridora::host {

// Checks every key and value the add-in's registration writes. When the
// class key is there and anything else is missing, registers the installed
// add-in again (its DllRegisterServer), which writes what is missing. With no
// class key at all the CAD library registers it, as it always does. Throws
// HostError when a repeated registration fails.
void CompleteAddinRegistration();

}  // namespace gridora::host
