// Lets React's act() flush updates in the component tests.
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// The lazy pages and dialogs a test file declares are loaded before its tests, so that the tests
// about what they show see them draw at once, as the warmed window does.
import { beforeAll } from "vitest";
import { warmAll } from "../lib/lazyComponent";

beforeAll(warmAll);
