#pragma once
// How the link manager command collects links: the selected tables of the
// active model, each added with its file position.
#include "cad/link/xls_link_man.h"

// Adds the link of every selected linked table of the active model, in
// selection order; elements of other models are passed over.
void CollectSelectedLinks(CXlsLinkMan& links);
// Adds the link of the linked table at the position of the active model.
void AddTableLink(CXlsLinkMan& links, UInt32 filePos);
