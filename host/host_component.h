#pragma once
// The document-management component installed on the host's machine as its
// installer leaves it: the library in the installation folder registered by
// its own DllRegisterServer (which also lists it as an Excel add-in), and its
// path recorded as GridoraPWPath of the machine's product key, where the
// add-in and the CAD library look for it.
namespace gridora::host {

// On a machine whose document store has a datasource (after `store init`),
// registers the component and records its path unless the machine has them
// already (a user's own changes to its Excel listing are kept then). Throws
// HostError when the library does not load or register.
void InstallComponent();

}  // namespace gridora::host
