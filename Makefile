BUILD_DIR ?= build

PREFIX ?= /usr/local

.PHONY: all deps build run test install deb sanitize tsan desktop-check desktop-bench fuzz bench assets chardata format clean

all: build

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR)

# Options for the game: make run ARGS="--screen tablet-3x4 --data DIR"
ARGS ?=
run: build
	./$(BUILD_DIR)/tenarai $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout 900 -j$$(nproc)

# The game into PREFIX (under DESTDIR when set), as the package would lay it out.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# tenarai_VERSION_ARCH.deb here, packed by CPack from the same install tree.
deb: build
	cd $(BUILD_DIR) && cpack -G DEB

# The tests again, built with the address and undefined-behaviour sanitizers.
sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build build-asan
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure --timeout 900 -j$$(nproc)

# The save and load tests (picture writes, render-target saves, the store, the
# saved data) and the drawing threads' pool under the thread sanitizer. The
# store's kill-and-check test is left out: it forks and kills processes, and
# under the sanitizer its children start too slowly for its random kill times.
TSAN_TESTS = engine_file_write_tests engine_render_target_tests store_tests app_services_tests engine_core_tests
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
	cmake --build build-tsan --target $(TSAN_TESTS)
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --test-dir build-tsan --output-on-failure --timeout 900 -j$$(nproc) \
	  -R '^(PngCodec|AtomicWrite|PendingWrites|UnwrittenFiles|LogTest|RenderTarget|KeyValueStore|Damaged|Kinds|SaveData|BandPool|KeptCopies|RasteriserThreads)'

# A fade half-way in a window scaled to a small virtual desktop, grabbed as a picture.
desktop-check: build
	./scripts/install-deps --tools
	cmake --build $(BUILD_DIR) --target desktop_fade_check
	tools/desktop_check/run $(BUILD_DIR) $(BUILD_DIR)/desktop_fade.png

# A still title in a real window and the menu scrolled at 1080x1920 without a
# graphics processor, on a virtual X server: the game's share of a core.
desktop-bench: build
	./scripts/install-deps --tools
	tools/desktop_check/bench $(BUILD_DIR)

# Every parser of outside input under libFuzzer with the address and
# undefined-behaviour sanitizers, all targets side by side, FUZZ_SECONDS each.
FUZZ_SECONDS ?= 180
FUZZ_TARGETS = strings particles script picture store strokes
fuzz:
	./scripts/install-deps --tools
	cmake -S . -B build-fuzz -G Ninja -DTENARAI_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_C_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build build-fuzz --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	./scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: build
	for b in $(BUILD_DIR)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

assets:
	./scripts/install-deps --tools
	tools/assets/generate

chardata:
	./scripts/install-deps --tools
	cd tools/chardata && npm ci --no-audit --no-fund
	/usr/bin/python3 tools/chardata/generate.py

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
