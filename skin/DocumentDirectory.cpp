#include "skin/DocumentDirectory.h"

namespace VELL {
namespace {

// The skin engine runs on the thread that owns its windows only.
DocumentDirectory* g_directory = nullptr;

}  // namespace

DocumentDirectory::~DocumentDirectory() = default;

DocumentDirectory* ActiveDirectory() { return g_directory; }

void SetActiveDirectory(DocumentDirectory* directory) { g_directory = directory; }

}  // namespace VELL
