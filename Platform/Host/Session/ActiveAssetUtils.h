/// The document that the user works in, which operations read when they are given none.
#pragma once

namespace Zo {
class Document;
}

namespace Zu::ActiveAssetUtils {

/// Null while no document is active.
Zo::Document* getActiveDocument();
/// The host's call as the user switches documents; null when the last one closes. The document must stay open while
/// it is active.
void setActiveDocument(Zo::Document* document);

} // namespace Zu::ActiveAssetUtils
