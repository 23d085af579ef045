# Writes the page with the sizes of the files it downloads, so its progress
# bar knows the whole from the start: cmake -DPAGE=IN -DSITE=DIR -P make_page.cmake
file(SIZE "${SITE}/ridgeway.wasm" wasm_bytes)
file(SIZE "${SITE}/ridgeway.data" data_bytes)
file(READ "${PAGE}" page)
string(REPLACE "@RIDGEWAY_WASM_BYTES@" "${wasm_bytes}" page "${page}")
string(REPLACE "@RIDGEWAY_DATA_BYTES@" "${data_bytes}" page "${page}")
file(WRITE "${SITE}/index.html" "${page}")
