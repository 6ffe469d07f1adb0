# The window layers call each other (the main window holds the statement
# window, the model window opens it, the statement window refreshes the
# model window's result windows). CMake resolves the cycle between these
# static libraries at link time.
target_link_libraries(kelvra_results PUBLIC kelvra_app)
target_link_libraries(kelvra_elicitation PUBLIC kelvra_results kelvra_editor kelvra_app)
target_link_libraries(kelvra_editor PUBLIC kelvra_results kelvra_elicitation kelvra_app)
target_link_libraries(kelvra_app PUBLIC kelvra_results kelvra_editor kelvra_elicitation)
