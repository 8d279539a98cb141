// Placeholder until the writer lands.
#include "ms3d/ms3d_writer.h"
std::vector<uint8_t> WriteMs3d(const msModel&, const Ms3dWriteOptions&) { return {}; }
bool WriteMs3dFile(const std::string&, const msModel&, const Ms3dWriteOptions&) { return false; }
