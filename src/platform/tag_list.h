/* Tag lists written inline, as the program writes them:
 *     NewObject(cls, NULL, GA_ID, 0, GA_RelVerify, TRUE, TAG_END)
 * The arguments after the fixed ones are (tag, data) pairs ending with
 * TAG_END; TagList packs them into a TagItem array that lives until the
 * end of the full expression of the call. Included by exec.h. */
#ifndef ZARNOPICKER_PLATFORM_TAG_LIST_H
#define ZARNOPICKER_PLATFORM_TAG_LIST_H

#include <type_traits>

template <typename T>
constexpr uintptr_t TagValue(T value)
{
    if constexpr (std::is_null_pointer_v<T>)
        return 0;
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<uintptr_t>(value);
    else
        return static_cast<uintptr_t>(static_cast<intptr_t>(value)); /* negatives keep their sign */
}

template <size_t Count>
class TagListOf
{
public:
    template <typename... Args>
    explicit TagListOf(Args... args)
    {
        const uintptr_t values[] = {TagValue(args)...};
        for (size_t i = 0; i < Count; i += 2)
        {
            items[i / 2].ti_Tag = static_cast<Tag>(values[i]);
            items[i / 2].ti_Data = i + 1 < Count ? values[i + 1] : 0;
        }
    }

    const struct TagItem *Items() const { return items; }

private:
    struct TagItem items[Count / 2 + 1];
};

template <typename... Args>
TagListOf<sizeof...(Args)> TagList(Args... args)
{
    static_assert(sizeof...(Args) % 2 == 1, "a tag list is (tag, data) pairs ending with TAG_END");
    return TagListOf<sizeof...(Args)>(args...);
}

#endif
