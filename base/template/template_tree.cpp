#include "base/template/template_tree.h"

// Defined here, where TIfValue and TForValue are complete types.
TBlockItem::TBlockItem() = default;
TBlockItem::TBlockItem(TCommandType type) : CommandType(type) {}
TBlockItem::TBlockItem(TBlockItem &&) noexcept = default;
TBlockItem &TBlockItem::operator=(TBlockItem &&) noexcept = default;
TBlockItem::~TBlockItem() = default;

TBlockItem &PushBlockItem(TBlock &block, TCommandType type)
{
    return block.emplace_back(type);
}
