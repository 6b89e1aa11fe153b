#include "Platform/Host/Session/ActiveAssetUtils.h"

#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/Session/SelectionSet.h"

namespace Zu::ActiveAssetUtils {
namespace {

// One per process, in the host's shared library, so that the add-in and the host see the same document.
Zo::Document* activeDocument = nullptr;

SelectionSet& activeSelection() {
    static SelectionSet selection;
    return selection;
}

} // namespace

Zo::Document* getActiveDocument() {
    return activeDocument;
}

void setActiveDocument(Zo::Document* document) {
    // What was selected belongs to the document that was active.
    if (document != activeDocument)
        activeSelection().clear();
    activeDocument = document;
}

Zo::Asset* getActiveAsset() {
    return activeDocument ? activeDocument->findAsset(Za::brevantAssetTypeIdentifier()) : nullptr;
}

SelectionSet& selectionSet() {
    return activeSelection();
}

} // namespace Zu::ActiveAssetUtils
