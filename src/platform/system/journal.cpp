/*
 * Turns the arguments and results of system calls into readable text and hands each finished line
 * to the current host. The formatters only build strings; the two Call overloads do the writing.
 * Tags walks a list and passes each item to TagData, which looks the tag up and picks the
 * formatter for its type. Handles are named through the ledger, so a thing must be entered there
 * before its line is built, or it reads "?".
 */
#include "journal.h"

#include <cstdio>

#include "../intuition.h"
#include "host.h"
#include "ledger.h"
#include "tag_names.h"

namespace zp::journal {

std::string Quote(const char* text)
{
    if (text == nullptr)
        return "NULL";
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        // As a plain char, a byte such as 0xE9 could be negative and print as FFFFFFE9; unsigned,
        // it gives \xE9.
        const auto c = static_cast<unsigned char>(*p);
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string Handle(const void* thing)
{
    return ledger::Name(thing);
}

std::string Hex(std::uintmax_t value)
{
    // Room for the widest 64-bit value: 0x, sixteen digits and the closing null make 19.
    char text[24];
    std::snprintf(text, sizeof text, "0x%jX", value);
    return text;
}

std::string Number(long value)
{
    return std::to_string(value);
}

namespace {

std::string MenuTemplate(const struct NewMenu* menu)
{
    if (menu == nullptr)
        return "NULL";
    std::string out = "[";
    // Nothing counts the entries: the first type that is not a title, item or sub ends the walk,
    // so the array must have such an entry last.
    for (;; ++menu) {
        switch (menu->nm_Type) {
        case NM_TITLE: out += "TITLE "; break;
        case NM_ITEM: out += "ITEM "; break;
        case NM_SUB: out += "SUB "; break;
        default: return out + "END]";
        }
        out += Quote(menu->nm_Label);
        if (menu->nm_CommKey != nullptr) {
            out += ' ';
            out += Quote(menu->nm_CommKey);
        }
        out += ", ";
    }
}

}  // namespace

std::string TagData(Tag tag, std::uintptr_t data)
{
    // A tag that is not found has no known type, so its data is shown raw, 255 as 0xFF.
    const TagInfo* info = FindTag(tag);
    if (info == nullptr)
        return Hex(data);
    switch (info->type) {
    // Going through the signed type keeps the sign, so data holding -1 prints as -1 and not as a
    // huge number.
    case TagType::Number: return Number(static_cast<long>(static_cast<std::intptr_t>(data)));
    case TagType::Unsigned: return std::to_string(static_cast<ULONG>(data));
    case TagType::Mask: return Hex(static_cast<ULONG>(data));
    case TagType::Text: return Quote(reinterpret_cast<const char*>(data));
    case TagType::Pointer: return Handle(reinterpret_cast<const void*>(data));
    case TagType::MenuTemplate: return MenuTemplate(reinterpret_cast<const struct NewMenu*>(data));
    }
    return Hex(data);
}

std::string Tags(const struct TagItem* tags)
{
    if (tags == nullptr)
        return "NULL";
    std::string out = "{";
    for (const struct TagItem* item = tags; item->ti_Tag != TAG_END; ++item) {
        if (item != tags)
            out += ", ";
        const TagInfo* info = FindTag(item->ti_Tag);
        out += info != nullptr ? std::string(info->name) : Hex(item->ti_Tag);
        out += ": " + TagData(item->ti_Tag, item->ti_Data);
    }
    return out + "}";
}

std::string MethodName(ULONG method)
{
    switch (method) {
    case WM_OPEN: return "WM_OPEN";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_HANDLEINPUT: return "WM_HANDLEINPUT";
    case WM_ICONIFY: return "WM_ICONIFY";
    case RM_OPENREQ: return "RM_OPENREQ";
    default: return Hex(method);
    }
}

void Call(std::string_view name, std::string_view args)
{
    std::string line(name);
    line += "(";
    line += args;
    line += ")";
    CurrentHost().Journal(line);
}

void Call(std::string_view name, std::string_view args, std::string_view result)
{
    std::string line(name);
    line += "(";
    line += args;
    line += ") -> ";
    line += result;
    CurrentHost().Journal(line);
}

}  // namespace zp::journal
