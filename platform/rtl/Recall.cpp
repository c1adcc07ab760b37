/*
 * Copies the referenced object into owned storage when made, and back when destroyed; a null
 * reference skips both.
 */
#include "platform/rtl/Recall.h"

namespace rtl {

TRecall::TRecall(TPersistent* storage, TPersistent* reference)
    : FStorage(storage), FReference(reference)
{
    Store();
}

TRecall::~TRecall()
{
    if (FReference)
        FReference->Assign(FStorage.get());
}

void TRecall::Store()
{
    if (FReference)
        FStorage->Assign(FReference);
}

}
