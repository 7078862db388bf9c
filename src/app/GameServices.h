#pragma once

class Runtime;
class GameContext;

// Makes the run's screen flow and start-up participants (the BrimvaleServices first among them), the
// run-long managers of the game (each on a persistent object named after its class, in the order they
// were first needed) and the run's GameContext over them and the services the BrimvaleServices put in
// the registry, and installs all of them there. Called once per run, by the boot (or a test that
// builds its own screen), after the BrimvaleServices.
GameContext& StartGameServices(Runtime& runtime);
