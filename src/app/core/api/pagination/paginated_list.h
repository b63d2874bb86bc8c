#pragma once

#include <utility>

#include <QList>

#include <nlohmann/json.hpp>

#include "core/api/pagination/meta.h"
#include "core/models/json_read.h"

// One page of a paged answer, or the items of several pages appended, with
// the meta of the last one.
template <class T>
class PaginatedList {
public:
    using value_type = T;
    using const_iterator = typename QList<T>::const_iterator;

    PaginatedList() = default;
    PaginatedList(QList<T> data, Meta meta, bool hasMeta = true)
        : data_(std::move(data)), meta_(std::move(meta)), hasMeta_(hasMeta) {}

    // The page's items in server order; an item the reader rejects, or a
    // missing or non-array "data", fails the whole page. An absent or null
    // "meta" gives the fallback, so that page is the last.
    template <class ItemReader>
    static PaginatedList fromJson(const nlohmann::ordered_json &json, ItemReader &&readItem)
    {
        const auto &object = jsonread::object(json, "page");
        const auto &items = jsonread::required(object, "data");
        if (!items.is_array()) throw JsonReadError("\"data\" is not a list");
        QList<T> data;
        data.reserve(static_cast<qsizetype>(items.size()));
        for (const auto &item : items)
            data.append(readItem(jsonread::object(item, "data[]")));
        const auto meta = object.find("meta");
        const bool present = meta != object.end() && !meta->is_null();
        return PaginatedList(std::move(data), present ? Meta::fromJson(*meta) : Meta::fallback(), present);
    }

    const QList<T> &data() const { return data_; }
    const Meta &meta() const { return meta_; }
    // False when the answer had no "meta": the counters are the fallback's,
    // which say nothing about further pages.
    bool hasMeta() const { return hasMeta_; }

    const_iterator begin() const { return data_.cbegin(); }
    const_iterator end() const { return data_.cend(); }
    const T &operator[](qsizetype index) const { return data_[index]; }
    qsizetype length() const { return data_.size(); }
    qsizetype size() const { return data_.size(); }
    bool isEmpty() const { return data_.isEmpty(); }

    bool hasNoMore() const { return meta_.currentPage >= meta_.lastPage; }

    PaginatedList copyWith(QList<T> data) const { return PaginatedList(std::move(data), meta_, hasMeta_); }

    // The items and counters; where the counters came from plays no part.
    bool operator==(const PaginatedList &other) const { return data_ == other.data_ && meta_ == other.meta_; }

private:
    QList<T> data_;
    Meta meta_ = Meta::fallback();
    bool hasMeta_ = false;
};
