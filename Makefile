# Wraps CMake: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install the Debian packages they need first (scripts/install-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps clean format web web-serve web-test

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/tavelo

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

# The page in WebAssembly (Debian's emscripten): build-web/index.html and its files, which work
# from file:// or any static host. web-serve shows it on 127.0.0.1; web-test runs it in headless
# Chromium against the native tool.
WEB ?= build-web
WEB_PORT ?= 8351
web:
	@TAVELO_WEB=1 scripts/install-deps.sh
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB)/.cmake -DCMAKE_BUILD_TYPE=Release \
		-DTAVELO_WEB_PAGE_DIR=$(abspath $(WEB))
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB)/.cmake -j $(JOBS)

web-serve: web
	@echo "Tavelo in the browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB)

web-test: web build
	tests/web/run.sh $(BUILD) $(WEB)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
