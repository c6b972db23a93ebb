# make        build everything into build/ (programs and generated data in build/run/)
# make run    install what is missing, build the programs and their data only,
#             and start the game in a window
# make test   install what is missing, build everything, and run every test
BUILD ?= build
JOBS ?= $(shell nproc)
DEPS = cmake make g++ clang libclang-rt-14-dev liballegro4-dev libasound2-dev libx11-dev libgtest-dev python3 xvfb xdotool x11-apps x11-xserver-utils imagemagick
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all build configure programs deps run test clean

all: build

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The programs and their data (the list is KESTRIX_PROGRAMS in CMakeLists.txt).
programs: configure
	cmake --build $(BUILD) -j$(JOBS) --target programs

deps:
	@missing=$$(for p in $(DEPS); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

run: deps programs
	cd $(BUILD)/run && ./kestrix

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD)
