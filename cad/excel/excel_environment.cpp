#include "cad/excel/excel_environment.h"

int InitEnvironment(CGridora*) { return 0; }
int ReleaseEnvironment() { return 1; }
int EnsureAddinRegistered() { return 0; }
void ClearExcelResiliency(const char*) {}
void WriteDgnContextMapping() {}
std::string BuildLevelList() { return {}; }
std::string BuildColorTable() { return {}; }
std::string GetAddinDllPath() { return {}; }
int GetCommonAddinsFolder(std::string&) { return 0; }
