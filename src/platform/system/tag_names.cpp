/*
 * Maps tag values to their names and data types through one constant table. FindTag searches it
 * from the top and gives a pointer to the matching row, or null for a tag it does not list, so
 * callers have to allow for null. IsPointerType splits the data types into those stored as
 * pointers and those stored as 32 bits.
 */
#include "tag_names.h"

#include <array>

#include "../application.h"
#include "../intuition.h"
#include "../locale.h"

namespace zp {

namespace {

// The array takes its size from the rows, so a new tag needs only its own row. Tag values should
// not repeat: FindTag stops at the first match and would never reach a second row. The type has to
// fit the data: a handle listed as Number would count as 32 bits wide and lose its upper half
// where pointers have 64.
constexpr std::array tags{
    TagInfo{ASO_NoTrack, "ASO_NoTrack", TagType::Number},
    TagInfo{AVT_Type, "AVT_Type", TagType::Unsigned},
    TagInfo{OC_BuiltInLanguage, "OC_BuiltInLanguage", TagType::Text},
    TagInfo{OC_Version, "OC_Version", TagType::Number},
    TagInfo{APPATTR_Port, "APPATTR_Port", TagType::Pointer},
    TagInfo{GA_ID, "GA_ID", TagType::Number},
    TagInfo{GA_RelVerify, "GA_RelVerify", TagType::Number},
    TagInfo{GA_Text, "GA_Text", TagType::Text},
    TagInfo{LAYOUT_Orientation, "LAYOUT_Orientation", TagType::Number},
    TagInfo{LAYOUT_BevelStyle, "LAYOUT_BevelStyle", TagType::Number},
    TagInfo{LAYOUT_AddChild, "LAYOUT_AddChild", TagType::Pointer},
    TagInfo{CHILD_WeightedWidth, "CHILD_WeightedWidth", TagType::Number},
    TagInfo{CHILD_WeightedHeight, "CHILD_WeightedHeight", TagType::Number},
    TagInfo{LISTBROWSER_Labels, "LISTBROWSER_Labels", TagType::Pointer},
    TagInfo{LISTBROWSER_AutoFit, "LISTBROWSER_AutoFit", TagType::Number},
    TagInfo{LISTBROWSER_Selected, "LISTBROWSER_Selected", TagType::Number},
    TagInfo{LISTBROWSER_SelectedNode, "LISTBROWSER_SelectedNode", TagType::Pointer},
    TagInfo{LISTBROWSER_RelEvent, "LISTBROWSER_RelEvent", TagType::Unsigned},
    TagInfo{LBNA_Column, "LBNA_Column", TagType::Number},
    TagInfo{LBNCA_Text, "LBNCA_Text", TagType::Text},
    TagInfo{WA_PubScreenName, "WA_PubScreenName", TagType::Text},
    TagInfo{WA_Width, "WA_Width", TagType::Number},
    TagInfo{WA_Height, "WA_Height", TagType::Number},
    TagInfo{WA_Activate, "WA_Activate", TagType::Number},
    TagInfo{WA_Title, "WA_Title", TagType::Text},
    TagInfo{WA_DragBar, "WA_DragBar", TagType::Number},
    TagInfo{WA_CloseGadget, "WA_CloseGadget", TagType::Number},
    TagInfo{WA_DepthGadget, "WA_DepthGadget", TagType::Number},
    TagInfo{WA_SizeGadget, "WA_SizeGadget", TagType::Number},
    TagInfo{WA_SmartRefresh, "WA_SmartRefresh", TagType::Number},
    TagInfo{WA_IDCMP, "WA_IDCMP", TagType::Mask},
    TagInfo{WA_NewLookMenus, "WA_NewLookMenus", TagType::Number},
    TagInfo{WINDOW_NewMenu, "WINDOW_NewMenu", TagType::MenuTemplate},
    TagInfo{WINDOW_IconifyGadget, "WINDOW_IconifyGadget", TagType::Number},
    TagInfo{WINDOW_IconTitle, "WINDOW_IconTitle", TagType::Text},
    TagInfo{WINDOW_AppPort, "WINDOW_AppPort", TagType::Pointer},
    TagInfo{WINDOW_Position, "WINDOW_Position", TagType::Number},
    TagInfo{WINDOW_Layout, "WINDOW_Layout", TagType::Pointer},
    TagInfo{WINDOW_SigMask, "WINDOW_SigMask", TagType::Mask},
    TagInfo{WINDOW_MenuStrip, "WINDOW_MenuStrip", TagType::Pointer},
    TagInfo{WINDOW_Window, "WINDOW_Window", TagType::Pointer},
    TagInfo{REQ_Type, "REQ_Type", TagType::Number},
    TagInfo{REQ_TitleText, "REQ_TitleText", TagType::Text},
    TagInfo{REQ_BodyText, "REQ_BodyText", TagType::Text},
    TagInfo{REQ_GadgetText, "REQ_GadgetText", TagType::Text},
};

}  // namespace

// The row lies in constant storage that lasts for the whole run, so the pointer may be kept.
const TagInfo* FindTag(Tag tag)
{
    for (const TagInfo& info : tags)
        if (info.tag == tag)
            return &info;
    return nullptr;
}

// WA_Title is Text and gives true; WA_Width is Number and WINDOW_SigMask is Mask, and both give
// false. A type added to TagType counts as 32 bits until it is listed here.
bool IsPointerType(TagType type)
{
    return type == TagType::Text || type == TagType::Pointer || type == TagType::MenuTemplate;
}

}  // namespace zp
