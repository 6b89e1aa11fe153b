/// The session of the user: the document that they work in, which operations read when they are given none, and what
/// they have selected in it.
#pragma once

namespace Zo {
class Asset;
class Document;
} // namespace Zo

namespace Zu {

class SelectionSet;

namespace ActiveAssetUtils {

/// Null while no document is active.
Zo::Document* getActiveDocument();
/// The host's call as the user switches documents; null when the last one closes. The document must stay open while
/// it is active. The selection starts empty in the document that becomes active.
void setActiveDocument(Zo::Document* document);
/// The design of the active document; null without one.
Zo::Asset* getActiveAsset();
/// What the user has selected in the active document.
SelectionSet& selectionSet();

} // namespace ActiveAssetUtils
} // namespace Zu
