#include "Platform/Host/Session/ActiveAssetUtils.h"

namespace Zu::ActiveAssetUtils {
namespace {

// One per process, in the host's shared library, so that the add-in and the host see the same document.
Zo::Document* activeDocument = nullptr;

} // namespace

Zo::Document* getActiveDocument() {
    return activeDocument;
}

void setActiveDocument(Zo::Document* document) {
    activeDocument = document;
}

} // namespace Zu::ActiveAssetUtils
