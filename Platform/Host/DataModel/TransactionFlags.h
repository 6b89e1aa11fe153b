#pragma once

namespace Zo {

/// What a transaction's observers are told of it. Tested bit by bit.
enum TransactionFlags : unsigned {
    kTransactionRecorded = 1,   ///< a change that undo can take back
    kTransactionNotifyOnly = 2, ///< nothing persisted changed; observers only redraw
    kTransactionUndoRedo = 4,   ///< undo or redo restored the entities
    kTransactionPreview = 8,    ///< a preview, taken back when it is cancelled or the next request starts
};

} // namespace Zo
