#pragma once

#include <type_traits>
#include <utility>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/utils/on_worker.h"
#include "core/utils/release_freed_memory.h"

// Reads an answer that may be large into its record on a worker: a course
// of 100,000 lessons or an about text of megabytes takes the readers a good
// part of a second. The document is dropped there too, and what it held
// goes back to the system, so that only the record stays. `read` throws as
// the record's readers do; the error reaches the awaiting coroutine.
template <class Read>
QCoro::Task<std::invoke_result_t<Read &, const nlohmann::ordered_json &>> readOnWorker(nlohmann::ordered_json data,
                                                                                        Read read)
{
    return onWorker([data = std::move(data), read = std::move(read)]() mutable {
        auto record = read(std::as_const(data));
        data = nullptr;
        releaseFreedMemory();
        return record;
    });
}
